#pragma once
// Document paths handed over on the command line.
#include <string>
#include <vector>

namespace processor {

// The command-line text of the arguments, each quoted: the form the splitting below reads.
std::string JoinArguments(const std::vector<std::string>& arguments);
// Splits the text into its paths: seams between quoted or blank-separated paths follow ".kwf"
// (compared without case); the paths keep their own spelling. Pieces that are not documents stay in
// the list; IsDocumentPath tells them apart.
std::vector<std::string> SplitCommandLine(const std::string& text);
bool IsDocumentPath(const std::string& piece);

} // namespace processor
