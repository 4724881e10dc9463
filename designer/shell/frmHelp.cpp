/*
 * Shows help topics in one reusable window. A caller gets the window from HelpWindow() and passes
 * a path to ShowPage(), which either loads the page or shows a short notice. Clicked links come
 * back through ShowPage(), so they meet the same file name check.
 */
#include "designer/shell/frmHelp.h"

#include "designer/shell/ShellSeams.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace designer {

frmHelp::frmHelp(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Plotwright Help"));
    resize(700, 560);
    auto* column = new QVBoxLayout(this);
    txtPage = new QTextBrowser(this);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    txtPage->setOpenLinks(false);
    column->addWidget(txtPage);
    // With the browser's own link opening off, this handler decides. A relative link is resolved
    // against the folder of the page on show, and links of other schemes are dropped.
    connect(txtPage, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            OpenWithDesktop(url.toString());
        else if (url.isLocalFile() || url.isRelative())
            ShowPage(QFileInfo(QFileInfo(txtPage->source().toLocalFile()).dir(), url.path()).absoluteFilePath());
    });
}

bool frmHelp::ShowPage(const QString& path) {
    const QFileInfo page(path);
    // A topic is a page named plotwright_<topic>.html and nothing else.
    if (!page.isFile() || !page.fileName().startsWith(QLatin1String("plotwright_")) ||
        page.suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) != 0) {
        // Only the file name is shown, escaped so that characters such as "<" appear as text.
        txtPage->setHtml(QStringLiteral("<p>This help topic is not available: %1</p>").arg(page.fileName().toHtmlEscaped()));
        show();
        return false;
    }
    txtPage->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    show();
    raise();
    return true;
}

frmHelp& HelpWindow(QWidget* owner) {
    // The pointer turns null when the owner deletes the window, so the next call makes a new one;
    // `owner` matters only then.
    static QPointer<frmHelp> window;
    if (!window)
        window = new frmHelp(owner);
    return *window;
}

} // namespace designer
