// The floor of the reader's start and open, as a program of its own: `bench_plain_window W H` shows one
// plain window of W by H; `bench_plain_window W H N` shows in it, in a scroll area, a page of N plain Qt
// controls (line edits with their values, check boxes, labels) in the places of the bench form's N
// elements, the first line edit with the focus; `bench_plain_window W H N next` adds below it a button
// "Next" (object name cmdNext; Alt+X does the same at once) that switches the page: every line edit
// takes another value, every check box turns over and every label takes another text. It runs until it
// is ended.
#include "bench/support/FormLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QWidget window;
    window.resize(QString(argv[1]).toInt(), QString(argv[2]).toInt());
    if (argc > 3) {
        const int count = QString(argv[3]).toInt();
        const benchform::Layout layout(count);
        auto* area = new QScrollArea(&window);
        (new QVBoxLayout(&window))->addWidget(area);
        auto* page = new QWidget;
        page->setObjectName("page");
        page->resize(layout.Width(), layout.Height());
        page->setAutoFillBackground(true);
        page->setPalette(QPalette(Qt::white));
        const int texts = benchform::TextBoxes(count), checks = benchform::CheckBoxes(count);
        QLineEdit* first = nullptr;
        for (int n = 0; n < count; ++n) {
            const int i = n < texts ? n + 1 : n < texts + checks ? n - texts + 1 : n - texts - checks + 1;
            QWidget* w = nullptr;
            QSize size;
            if (n < texts) {
                auto* edit = new QLineEdit("Value " + QString::number(i), page);
                first = first ? first : edit;
                w = edit;
                size = benchform::TextBoxSize();
            } else if (n < texts + checks) {
                w = new QCheckBox(page);
                size = benchform::CheckBoxSize();
            } else {
                w = new QLabel("Label " + QString::number(i), page);
                size = benchform::LabelSize();
            }
            w->setGeometry(layout.Cell(n, size.width(), size.height()));
        }
        area->setWidget(page);
        if (first)
            first->setFocus();
        if (argc > 4) {
            // No mnemonic: with the shortcut below Alt+X would be two shortcuts, and neither would act.
            auto* next = new QPushButton("Next", &window);
            next->setObjectName("cmdNext");
            window.layout()->addWidget(next);
            auto turn = [page, shown = 1]() mutable {
                const QString suffix = " " + QString::number(++shown);
                int i = 0;
                for (QObject* child : page->children()) {
                    ++i;
                    if (auto* edit = qobject_cast<QLineEdit*>(child))
                        edit->setText("Value " + QString::number(i) + suffix);
                    else if (auto* check = qobject_cast<QCheckBox*>(child))
                        check->setChecked(!check->isChecked());
                    else if (auto* label = qobject_cast<QLabel*>(child))
                        label->setText("Label " + QString::number(i) + suffix);
                }
            };
            QObject::connect(next, &QPushButton::clicked, turn);
            QObject::connect(new QShortcut(QKeySequence("Alt+X"), &window), &QShortcut::activated, turn);
        }
    }
    // As the reader's windows and any window manager do: a new window comes to the front, active.
    window.show();
    window.raise();
    window.activateWindow();
    return QApplication::exec();
}
