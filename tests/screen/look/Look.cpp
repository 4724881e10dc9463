// A look from inside a program on the screen tests' X server. Qt loads this plugin into the program when
// its environment names it (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS); the program itself is the one a
// person runs. Each time the test writes the file "ask" into the folder VELMORA_SCREEN_LOOK names, the
// plugin writes "answer" there: for each shown top-level window its title, its place on the screen, where
// its named controls lie, and every text that does not fit the control it stands in, measured with the
// fonts of that X server.
#include "tests/support/WindowCheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>

namespace {

QJsonArray RectOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QString Quoted(const QString& text) {
    return " \"" + text + "\"";
}

QString Name(const QWidget* w) {
    return QString::fromStdString(testsupport::NameOf(w));
}

// The headings of a list's columns, and the entries of its columns, each within its column.
void ListFindings(QAbstractItemView* view, QStringList& cut) {
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        QHeaderView* header = tree->header();
        if (!tree->isHeaderHidden() && tree->model())
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QString heading = tree->model()->headerData(c, Qt::Horizontal).toString();
                if (header->fontMetrics().horizontalAdvance(heading) + 8 > header->sectionSize(c))
                    cut << Name(view) + " heading" + Quoted(heading) + " is wider than its column";
            }
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QTreeWidgetItem* item = *it;
            if (item->isHidden() || (item->parent() && !item->parent()->isExpanded()))
                continue;
            for (int c = 0; c < tree->columnCount(); ++c) {
                const QString text = item->text(c);
                if (text.isEmpty() || tree->isColumnHidden(c))
                    continue;
                const QRect room = tree->visualItemRect(item);
                const int left = c == 0 ? room.left() - tree->header()->sectionViewportPosition(0) : 0;
                const int icon = item->icon(c).isNull() ? 0 : tree->iconSize().width() + 4;
                if (tree->fontMetrics().horizontalAdvance(text) + icon + 6 > tree->columnWidth(c) - left)
                    cut << Name(view) + Quoted(text) + " is wider than its column";
            }
        }
    } else if (auto* list = qobject_cast<QListWidget*>(view)) {
        if (list->wordWrap() || list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return; // a longer entry is reached by scrolling sideways
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            if (list->fontMetrics().horizontalAdvance(text) + 6 > list->viewport()->width())
                cut << Name(view) + Quoted(text) + " is wider than its list";
        }
    }
}

// A combo box's shown text within its field, and its entries within the list it opens.
void ComboFindings(QComboBox* box, QStringList& cut) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const QString shown = box->currentText();
    if (!shown.isEmpty() && box->fontMetrics().horizontalAdvance(shown) + 4 > field.width() &&
        box->toolTip() != shown)
        cut << Name(box) + Quoted(shown) + " is wider than its box";
    int widest = 0;
    QString longest;
    for (int i = 0; i < box->count(); ++i) {
        const int wide = box->view()->fontMetrics().horizontalAdvance(box->itemText(i));
        if (wide > widest)
            widest = wide, longest = box->itemText(i);
    }
    // The list opens as wide as the box or as its least width; it needs the entry, its margins and the
    // room of a scroll bar.
    if (widest > 0 && std::max(box->width(), box->view()->minimumWidth()) < widest + 20)
        cut << Name(box) + " entry" + Quoted(longest) + " is wider than its list";
}

QStringList Findings(QWidget* window) {
    QStringList cut;
    for (const std::string& f : testsupport::WindowFindings(window, true))
        cut << QString::fromStdString(f);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        // A named control of the window's own that reaches past the window's edge (the direct children
        // the window check looks at already).
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!w->objectName().isEmpty() && w->parentWidget() != window && !w->objectName().startsWith("qt_") &&
            !qobject_cast<QAbstractScrollArea*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr) &&
            !w->size().isEmpty() && !window->rect().contains(at))
            cut << Name(w) + " lies outside its window";
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            ListFindings(view, cut);
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            ComboFindings(box, cut);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A box's own line edit is the box's field, looked at with the box.
            if (qobject_cast<QComboBox*>(edit->parentWidget()) || edit->text().isEmpty() ||
                edit->echoMode() != QLineEdit::Normal)
                continue;
            const QMargins margins = edit->textMargins();
            const int room = edit->contentsRect().width() - margins.left() - margins.right() - 8;
            if (edit->fontMetrics().horizontalAdvance(edit->text()) > room && edit->toolTip() != edit->text())
                cut << Name(edit) + Quoted(edit->text()) + " is wider than its box";
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty() && testsupport::CaptionWidth(group, group->title()) + 16 > group->width())
                cut << Name(group) + Quoted(group->title()) + " is wider than its frame";
        }
    }
    return cut;
}

QJsonObject Look(QWidget* window) {
    QJsonObject controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->isVisibleTo(window) && !w->isWindow() &&
            !w->objectName().startsWith("qt_"))
            controls.insert(w->objectName(), RectOf(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));
    // The entries of the lists in view, as "list:entry", the first of each text.
    const auto entry = [&](QAbstractItemView* view, const QString& text, QRect at) {
        const QString key = view->objectName() + ":" + text;
        at = at.intersected(view->viewport()->rect());
        if (!view->objectName().isEmpty() && view->isVisibleTo(window) && !at.isEmpty() && !controls.contains(key))
            controls.insert(key, RectOf(QRect(view->viewport()->mapToGlobal(at.topLeft()), at.size())));
    };
    for (QTreeWidget* tree : window->findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            entry(tree, (*it)->text(0), tree->visualItemRect(*it));
    for (QListWidget* list : window->findChildren<QListWidget*>())
        for (int i = 0; i < list->count(); ++i)
            entry(list, list->item(i)->text(), list->visualItemRect(list->item(i)));
    return {{"title", window->windowTitle()},
            {"name", Name(window)},
            {"rect", RectOf(window->geometry())},
            {"controls", controls},
            {"cut", QJsonArray::fromStringList(Findings(window))}};
}

class Watcher : public QObject {
public:
    explicit Watcher(const QString& folder) : folder_(folder) {
        connect(&poll_, &QTimer::timeout, this, &Watcher::Answer);
        poll_.start(50);
    }

private:
    void Answer() {
        const QString ask = folder_.filePath("ask");
        if (!QFile::exists(ask))
            return;
        QJsonArray windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                windows.append(Look(w));
        QSaveFile answer(folder_.filePath("answer"));
        if (answer.open(QIODevice::WriteOnly)) {
            answer.write(QJsonDocument(windows).toJson());
            answer.commit();
        }
        QFile::remove(ask);
    }

    QDir folder_;
    QTimer poll_;
};

} // namespace

class LookPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "look.json")
public:
    QObject* create(const QString&, const QString&) override {
        const QString folder = qEnvironmentVariable("VELMORA_SCREEN_LOOK");
        return folder.isEmpty() ? nullptr : new Watcher(folder);
    }
};

#include "Look.moc"
