#include "reader/return/WebGraphics.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWebEngineProfile>

// The application-wide shared context: Qt Gui exports these two for the modules that share their
// OpenGL resources (the web engine itself sets its context through them).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace reader {

namespace {

QOpenGLContext*& Postponed() {
    static QOpenGLContext* context = nullptr;
    return context;
}

void DropPostponed() {
    if (qt_gl_global_share_context() == Postponed())
        qt_gl_set_global_share_context(nullptr);
    delete Postponed();
    Postponed() = nullptr;
}

// Makes the postponed context, once; a context the engine made itself is left as it is.
void MakePostponedContext() {
    QOpenGLContext* context = Postponed();
    if (!context || context->isValid() || qt_gl_global_share_context() != context)
        return;
    context->setScreen(QGuiApplication::primaryScreen());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    // The widgets that draw with OpenGL share with the context only when this is set.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace

void PostponeWebGraphics() {
    if (qt_gl_global_share_context() || QCoreApplication::instance())
        return;
    Postponed() = new QOpenGLContext;
    qt_gl_set_global_share_context(Postponed());
    qAddPostRoutine(DropPostponed);
}

QWebEngineProfile* NewWebProfile(QObject* parent) {
    MakePostponedContext();
    return new QWebEngineProfile(parent);
}

} // namespace reader
