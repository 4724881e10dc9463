#pragma once
// Page 4 opened on the fixture's configuration, with keys past 32 bits in every script table, and small
// helpers that click nodes and choose entries as a person would.
#include "ScriptsFixture.h"

#include "console/returnscripts/frmPage04.h"

#include <QTest>

namespace scriptstest {

class Page04Test : public ScriptsTest {
protected:
    console::scripts::frmPage04* page = nullptr;
    void SetUp() override {
        ScriptsTest::SetUp();
        if (HasFatalFailure())
            return;
        LargeKeys({"Returns", "Steps", "Conditions", "ThenActions", "ElseActions", "MailingData", "functions"});
        console::scripts::RegisterPage04();
    }
    void Open() {
        page = static_cast<console::scripts::frmPage04*>(console::CreatePage(4));
        page->show();
    }
    void Click(QTreeWidgetItem* node) {
        ASSERT_TRUE(node);
        page->tvReturns->setCurrentItem(node);
        emit page->tvReturns->itemClicked(node, 0);
    }
    // The If (0), Then (1) or Else (2) node of a step.
    QTreeWidgetItem* Part(long long step, int part) {
        QTreeWidgetItem* node = page->FindNode(QString("Step%1").arg(step));
        if (!node)
            return nullptr;
        node->setExpanded(true); // a step's parts are made when it is opened
        return node->child(part);
    }
    QTreeWidgetItem* ReturnNode(long long id) { return page->FindNode(QString("%1 ReturnID").arg(id)); }
    static void Choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static QStringList Texts(QTreeWidget* tree) {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    long long LastStep() {
        QSqlQuery q = console::RunWorkflow("SELECT max(StepID) FROM Steps");
        q.next();
        return q.value(0).toLongLong();
    }
};

} // namespace scriptstest
