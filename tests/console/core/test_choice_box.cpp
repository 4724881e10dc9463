// The console's editable combo boxes as a person meets them: typed letters pick entries, a click on
// the text opens the list (the text of a box for typing a value takes the click itself), a text of
// one's own is still typed where the box takes typing.
#include "console/core/ChoiceBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<QComboBox> Box(const QStringList& entries, bool typing = true,
                               console::TextClick click = console::TextClick::OpensList) {
    auto box = std::make_unique<QComboBox>();
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setReadOnly(!typing);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    console::ChooseFromList(box.get(), click);
    box->show();
    return box;
}

// Keys typed one after the other, with a pause (longer than the search interval) before each "|".
void Type(QComboBox& box, const QString& keys) {
    for (QChar k : keys) {
        if (k == '|') {
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            continue;
        }
        QTest::keyClicks(box.lineEdit(), QString(k));
    }
}

TEST(ChoiceBox, TypedLettersPickTheEntryTheyBegin) {
    struct Case {
        const char* keys;
        bool typing;
        const char* shown;
        int activations;
    };
    const QStringList entries{"", "No", "None", "Yes", "SQL Server", "SQLite", "Date"};
    for (const Case& c : {
             Case{"N", true, "No", 1},
             Case{"Ny", true, "Yes", 2},      // the second letter begins no entry with the first: a new choice
             Case{"y", true, "Yes", 1},       // lower case picks as well
             Case{"Non", true, "None", 3},
             Case{"N|N", true, "None", 2},    // the same letter again goes on to the next entry
             Case{"N|N|N", true, "No", 3},    // and round the list
             Case{"SQLi", true, "SQLite", 4},
             Case{"Joe", true, "Joe", 0},     // no entry begins with J: the person's own text
             Case{"Dover", true, "Dover", 1}, // begun on an entry's letter, then typed on past every entry
             Case{"Nx", false, "No", 1},      // a box that takes no typing drops what matches nothing
             Case{"J", false, "", 0},
         }) {
        auto box = Box(entries, c.typing);
        QSignalSpy chosen(box.get(), &QComboBox::activated);
        Type(*box, c.keys);
        EXPECT_EQ(box->currentText().toStdString(), c.shown) << c.keys;
        EXPECT_EQ(chosen.count(), c.activations) << c.keys;
        if (c.activations && entries.contains(box->currentText()))
            EXPECT_EQ(box->lineEdit()->selectedText(), box->currentText()) << c.keys << ": the next letter replaces it";
    }
}

TEST(ChoiceBox, AClickOnTheTextOpensTheList) {
    auto box = Box({"No", "Yes"});
    ASSERT_FALSE(box->view()->isVisible());
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(box->view()->isVisible());
    box->hidePopup();
    // An empty list has nothing to show: the click places the cursor as usual.
    auto empty = Box({});
    QTest::mouseClick(empty->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(empty->view()->isVisible());
}

// A box for typing a value keeps the click for the cursor: what is typed next goes into it, not to a list.
TEST(ChoiceBox, ABoxForTypingTakesWhatIsTypedAfterAClick) {
    auto box = Box({"GET_DATE", "GET_TIME", "Door"}, true, console::TextClick::PlacesCursor);
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(box->view()->isVisible());
    Type(*box, "Dover");
    EXPECT_EQ(box->currentText().toStdString(), "Dover");
}

TEST(ChoiceBox, ShortcutsAndEditingKeysAreLeftToTheBox) {
    auto box = Box({"No", "Yes"});
    Type(*box, "Y");
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "");
    QSignalSpy chosen(box.get(), &QComboBox::activated);
    QTest::keyClick(box->lineEdit(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(chosen.count(), 0);
}

} // namespace
