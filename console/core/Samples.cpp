#include "console/core/Samples.h"

#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/Dialogs.h"
#include "common/Text.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

namespace console {

long RandomNumber(long lowest, long count) {
    return lowest + static_cast<long>(QRandomGenerator::global()->generateDouble() * static_cast<double>(count));
}

std::string GetSampleValue(const std::string& fieldName) {
    return GetSampleValue(fieldName, static_cast<int>(RandomNumber(1, 12)));
}

std::string GetSampleValue(const std::string& fieldName, int sampleColumn) {
    try {
        char column[16];
        std::snprintf(column, sizeof column, "SAMPLE_%02d", sampleColumn);
        const QString name = common::FromAnsi(fieldName).toUpper();
        const QString select = QString("SELECT %1 FROM Sampledata WHERE ").arg(column);
        auto first = [&](const QString& where, std::initializer_list<QVariant> values, bool& found) {
            QSqlQuery q = RunWorkflow(select + where, values);
            found = q.next();
            return found ? common::ToAnsi(q.value(0).toString()) : std::string();
        };
        bool found = false;
        std::string value = first("FIELD_NAME = ?", {name}, found);
        if (found)
            return value;
        value = first("FIELD_NAME LIKE ?", {"%" + name + "%"}, found);
        if (found)
            return value;
        QStringList kept;
        for (const QString& part : name.split('_'))
            if (part.size() >= 2)
                kept << part;
        if (kept.isEmpty())
            return {};
        for (const char* join : {" AND ", " OR "}) {
            QStringList tests;
            for (int i = 0; i < kept.size(); ++i)
                tests << "FIELD_NAME LIKE ?";
            QSqlQuery q(WorkflowConnection());
            q.setForwardOnly(true);
            q.prepare(select + tests.join(join));
            for (const QString& part : kept)
                q.addBindValue("%" + part + "%");
            if (!q.exec())
                return {};
            if (q.next())
                return common::ToAnsi(q.value(0).toString());
        }
        // The rows whose own parts occur in the name: all of them, then any one.
        for (bool all : {true, false}) {
            QSqlQuery q = RunWorkflow(QString("SELECT FIELD_NAME, %1 FROM Sampledata").arg(column));
            while (q.next()) {
                const QStringList parts = q.value(0).toString().split('_', Qt::SkipEmptyParts);
                bool match = all;
                for (const QString& p : parts) {
                    const bool hit = p.size() >= 2 && name.contains(p);
                    if (all && !hit)
                        match = false;
                    if (!all && hit)
                        match = true;
                }
                if (match)
                    return common::ToAnsi(q.value(1).toString());
            }
        }
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

bool HasWebFrontEnd() {
    try {
        QSqlQuery q = RunWorkflow("SELECT FrontEndTargetDirectory FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        const std::string folder = q.next() ? common::Trim(ColumnText(q, "FrontEndTargetDirectory", true)) : std::string();
        if (folder.empty())
            return false;
        const QFileInfo page(common::FromAnsi(folder) + (folder.back() == '/' ? "" : "/") + "DataIntro.asp");
        return page.isFile() && !page.isHidden();
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()));
        return false;
    }
}

} // namespace console
