#pragma once
// The command list of a push button: tasks joined by "|", each the command word alone or the word,
// ":" and its parameters joined by "^".
#include <string>
#include <vector>

namespace designer {

// One task from the command word and the three parameter boxes' texts (first list box, text box,
// second list box). `pageSize` is the chosen add page's stored size, appended for the page-insertion
// words. Blank boxes add nothing.
std::string ComposeTask(const std::string& word, const std::string& param1, const std::string& text,
                        const std::string& param2, const std::string& pageSize = {});
// True for the two words whose task carries the add page's stored size.
bool InsertsContinuationPage(const std::string& word);
// The command list of the task rows: every row that is not blank, in order, joined by "|".
std::string AssembleFormula(const std::vector<std::string>& rows);

// A task as the task grid shows it: the encryption key of an encrypted post is masked, since the
// grid is on screen while the author works.
std::string TaskAsShown(const std::string& task);

// The parameter layout of a word (0 none, 1 text box, 2 first list, 3 first list and text, 4 both lists)
// and whether it has a page of its own (1 .. 11; 0 for none).
int TaskLayout(const std::string& word);
int ParameterPage(const std::string& word);

// The date and time sample entries, rendered in English whatever the locale.
std::vector<std::string> DateFormatEntries(const std::string& isoDateTime = {});
std::vector<std::string> TimeFormatEntries(const std::string& isoDateTime = {});

} // namespace designer
