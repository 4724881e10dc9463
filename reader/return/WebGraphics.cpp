#include "reader/return/WebGraphics.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// The application-wide shared context: Qt Gui exports these two for the modules that share their
// OpenGL resources (the web engine reads its context through them).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace reader {

namespace {

QOpenGLContext*& Made() {
    static QOpenGLContext* context = nullptr;
    return context;
}

void DropMade() {
    if (qt_gl_global_share_context() == Made())
        qt_gl_set_global_share_context(nullptr);
    delete Made();
    Made() = nullptr;
}

} // namespace

void MakeWebGraphics() {
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext;
    Made() = context;
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(DropMade);
    context->setScreen(QGuiApplication::primaryScreen());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    // The widgets that draw with OpenGL share with the context only when this is set.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace reader
