/*
 * Turns the answers of the button wizard into command text and supplies what its pages show. A
 * task is composed from a word and its boxes, and the finished rows are then joined into one
 * command list; masking is applied to a copy meant for display. Two lookup tables settle which
 * parameter boxes or which page a word gets, and the table of pages is asked first. The date and
 * time samples render one moment in several formats. Nothing is kept between calls apart from
 * constant tables.
 */
#include "designer/wizards/ButtonTasks.h"

#include "common/text/Text.h"

#include <QDateTime>
#include <QLocale>
#include <map>

namespace designer {

std::string ComposeTask(const std::string& word, const std::string& param1, const std::string& text,
                        const std::string& param2, const std::string& pageSize) {
    // With "InsertText" and the boxes "A", "" and "B" this gives "InsertText:A^B": the blank box
    // leaves no empty place behind, so a later value moves up.
    std::string task = word + ":";
    for (const std::string* box : {&param1, &text, &param2}) {
        const std::string value = common::Trim(*box);
        if (value.empty())
            continue;
        // The colon after the word already separates the first value, so "^" is put only in front
        // of later ones.
        if (task.back() != ':')
            task += "^";
        task += value;
    }
    // When every box is blank the task is still the word and its colon; dropping the colon leaves
    // the word alone.
    if (!common::Trim(task).empty() && common::Trim(task).back() == ':')
        task.pop_back();
    if (!common::Trim(task).empty() && common::Trim(task).back() == '^')
        task.pop_back();
    // Appended after the stripping above, so the page size is always the last part and goes in
    // exactly as passed.
    if (InsertsContinuationPage(word))
        task += "^" + pageSize;
    return task;
}

bool InsertsContinuationPage(const std::string& word) {
    return word == "InsertContinuationPage" || word == "InsertContinuationPageNoNav";
}

std::string AssembleFormula(const std::vector<std::string>& rows) {
    std::string formula;
    // Trim only decides whether a row counts; the row itself is joined with its spaces intact. The
    // rows "A", "" and "B:1" give "A|B:1|" here.
    for (const std::string& row : rows)
        if (!common::Trim(row).empty())
            formula += row + "|";
    // Takes off the last "|". The test matters when all rows were blank, since pop_back on an
    // empty string is undefined.
    if (!formula.empty())
        formula.pop_back();
    return formula;
}

std::string TaskAsShown(const std::string& task) {
    static const std::string word = "GetValueFromEncryptedHTTPPost:";
    if (task.compare(0, word.size(), word) != 0)
        return task;
    // Everything after the first "^" is replaced, further parameters included, by a mask of fixed
    // length that does not show how long the key is. A task without "^" comes back whole. The
    // result cannot be turned back into the task, so it must not be stored as one.
    const std::size_t key = task.find('^', word.size());
    return key == std::string::npos ? task : task.substr(0, key + 1) + "********";
}

int TaskLayout(const std::string& word) {
    static const std::map<std::string, int> layouts = {
        {"AppendText", 3}, {"GridClear", 2}, {"HideButton", 2}, {"InsertContinuationPage", 2},
        {"InsertContinuationPageNoNav", 2}, {"InsertDate", 4}, {"InsertDropDownList", 3}, {"InsertText", 3},
        {"InsertTime", 4}, {"MenuFilePrinterSetup", 2}, {"MenuViewZoom", 2}, {"PageGoToNumber", 2},
        {"RevealPushButton", 2}, {"FillPageFromWebService", 1}, {"GetFromWeb", 1}, {"GetValueFromHTTPPost", 1},
        {"GoToHTTPAddress", 1}, {"HTTPFileUpload", 1}, {"HTTPPost", 1}, {"HTTPShellOut", 1},
        {"InputBoxToVariable", 1}, {"MenuEditImportSpecificFormData", 1}, {"MenuFileEmail", 1}, {"MenuFileOpen", 1},
        {"MenuFileSaveAs", 1}, {"MenuHelpItem", 1}, {"PageHeight", 1}, {"PageWidth", 1}, {"PostFile", 1},
        {"ShowMessageBox", 1}};
    // Words with a page of their own are missing from the table above and get layout 1 from here;
    // a new page word therefore needs an entry in ParameterPage only.
    if (ParameterPage(word))
        return 1;
    const auto it = layouts.find(word);
    return it == layouts.end() ? 0 : it->second;
}

int ParameterPage(const std::string& word) {
    static const std::map<std::string, int> pages = {
        {"Calculate", 1},          {"ControlGroupRemove", 2},  {"CalculateInGrid", 3},
        {"OptionListBox", 4},      {"ControlGroupInsert", 5},  {"MacroStopCondition", 6},
        {"SetControlPosition", 7}, {"GetValueFromEncryptedHTTPPost", 8}, {"ImportDataFromPage", 9},
        {"ExportDataToPage", 10},  {"SetControlVisibility", 11}};
    // The pages count from 1, which leaves 0 free to mean none and lets TaskLayout use the result
    // as a condition.
    const auto it = pages.find(word);
    return it == pages.end() ? 0 : it->second;
}

namespace {
QDateTime Moment(const std::string& iso) {
    // An empty text means now, so samples change with the clock; a fixed ISO text makes them
    // repeatable.
    return iso.empty() ? QDateTime::currentDateTime() : QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
}
} // namespace

std::vector<std::string> DateFormatEntries(const std::string& iso) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate d = Moment(iso).date();
    const std::pair<const char*, const char*> formats[] = {
        {"Default (''", "MMM-dd-yyyy"}, {"American (''", "MM/dd/yyyy"}, {"European (''", "dd/MM/yyyy"},
        {"Full (''", "MMMM dd, yyyy"},  {"Long (''", "dddd, MMMM dd, yyyy"}, {"Sortable (''", "yyyy-MM-dd"}};
    std::vector<std::string> out;
    // Each label already opens the bracket and quotes that are closed here: 5 March 2024 gives
    // "Sortable (''2024-03-05'')".
    for (const auto& [label, format] : formats)
        out.push_back(label + common::ToAnsi(english.toString(d, format)) + "'')");
    return out;
}

std::vector<std::string> TimeFormatEntries(const std::string& iso) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QTime t = Moment(iso).time();
    const std::pair<const char*, const char*> formats[] = {{"1) 12-hour ''", "hh:mm AP"},
                                                           {"2) 12-hour with seconds ''", "h:mm:ss AP"},
                                                           {"3) 24-hour ''", "HH:mm"},
                                                           {"4) 24-hour with seconds ''", "HH:mm:ss"}};
    std::vector<std::string> out;
    // For 14:05:09 the first entry is "1) 12-hour ''02:05 PM''" and the last "4) 24-hour with
    // seconds ''14:05:09''".
    for (const auto& [label, format] : formats)
        out.push_back(label + common::ToAnsi(english.toString(t, format)) + "''");
    return out;
}

} // namespace designer
