// The main window's commands that a document takes away from the recipient: menu entries hidden and
// buttons disabled by code, found under the main window by their objectNames.
#include "reader/document/ActiveDocument.h"

#include "common/text/Text.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <initializer_list>

namespace reader {

namespace {

struct BlockedCode {
    const char* code;
    std::initializer_list<const char*> hidden;
    const char* disabled; // or none
};

// In the order the codes are tested; "EP" and "EIAFDF" act alike, and so do "INB" and the first half
// of "BB".
const BlockedCode kCodes[] = {
    {"FO", {"mnuFileOpen"}, "cmdFile_Open"},
    {"FC", {"mnuFileClose"}, "bttnClose"},
    {"FS", {"mnuFileSave"}, "cmdFile_Save"},
    {"FSA", {"mnuFileSaveAs"}, "cmdFile_SaveAs"},
    {"FDP", {"mnuFileProperties"}, nullptr},
    {"FPS", {"mnuFilePrinterSetup"}, nullptr},
    {"FP", {"mnuFilePrint"}, "cmdFile_Print"},
    {"FRTS", {"mnuFileSend"}, nullptr},
    {"FE", {"mnuFileExit"}, nullptr},
    {"FMRU", {"mnuFileMMRU"}, nullptr},
    {"EP", {"mnuPopulate"}, nullptr},
    {"ECF", {"mnuClear"}, nullptr},
    {"VZ", {"mnuZoom"}, nullptr},
    {"INB", {"pctAddress"}, nullptr},
    {"FFEA", {"mnuEmail"}, "cmdFile_Email"},
    {"OHP", {"mnuHomePage"}, nullptr},
    {"OSL", {"mnuLog"}, nullptr},
    {"OEM", {"mnuEmailMethod"}, nullptr},
    {"EIAFDF", {"mnuPopulate"}, nullptr},
    {"OBI", {"mnuBackup"}, nullptr},
    {"OUTP", {"mnuKeyboard"}, nullptr},
    {"VHB", {"mnuHideButtons"}, nullptr},
    {"BB", {"pctAddress", "mnuURL"}, nullptr},
    {"BGF", {}, "bttnGetForm"},
    {"HC", {"mnuHelpContents"}, nullptr},
    {"HA", {"mnuHelpAbout"}, nullptr},
    {"OUTRI", {"mnu508"}, nullptr},
    {"VVPT", {"mnuViewPageTitles"}, nullptr},
};

// The window's objects of that name: one control, or every member 1 and up of an array (the
// template 0 of an array stays as it is). A submenu is shown and hidden through its entry in the
// parent menu, which carries the same name: made visible itself, the menu would pop up as a window.
QList<QObject*> Named(QWidget* window, const char* name) {
    QList<QObject*> found;
    for (QObject* o : window->findChildren<QObject*>(name)) {
        if (qobject_cast<QMenu*>(o))
            continue;
        const QVariant index = o->property("Index");
        if (!index.isValid() || index.toInt() >= 1)
            found.append(o);
    }
    return found;
}

void SetAll(QWidget* window, const char* name, const char* property, bool value) {
    for (QObject* o : Named(window, name))
        o->setProperty(property, value);
}

} // namespace

void ActiveDocument::SetBlockedMenuItems(const std::string& codes) {
    BlockedMenuItems = codes;
    QWidget* window = shell_.mainWindow();
    if (codes.empty() || !window)
        return;
    for (const std::string& piece : common::SplitBars(codes)) {
        for (const BlockedCode& code : kCodes) {
            if (piece != code.code)
                continue;
            auto act = [&](const char* name, const char* property) {
                const QList<QObject*> objects = Named(window, name);
                if (objects.isEmpty())
                    WriteSysLog("Error in BlockedMenuItems for " + piece + ": the main window has no " + name);
                for (QObject* o : objects)
                    o->setProperty(property, false);
            };
            for (const char* name : code.hidden)
                act(name, "visible");
            if (code.disabled)
                act(code.disabled, "enabled");
            break;
        }
        QApplication::processEvents();
    }
}

void ActiveDocument::UnblockMenuItems() {
    QWidget* window = shell_.mainWindow();
    if (!window)
        return;
    for (const char* name : {"mnuFileOpen", "mnuFileClose", "mnuFileSave", "mnuFileSaveAs", "mnuFileProperties",
                             "mnuFilePrinterSetup", "mnuFilePrint", "mnuFileSend", "mnuFileMMRU", "mnuFileExit",
                             "mnuPopulate", "mnuClear", "mnuZoom", "pctAddress", "mnuURL", "mnuEmail",
                             "mnuHelpContents", "mnuHelpAbout", "mnuHomePage", "mnuLog", "mnuEmailMethod",
                             "mnu508", "mnuBackup", "mnuKeyboard"})
        SetAll(window, name, "visible", true);
    for (const char* name :
         {"cmdFile_Open", "bttnGetForm", "cmdFile_Save", "cmdFile_SaveAs", "cmdFile_Print", "cmdFile_Email"})
        SetAll(window, name, "enabled", true);
    SetAll(window, "mnuViewPageTitles", "visible", false);
}

} // namespace reader
