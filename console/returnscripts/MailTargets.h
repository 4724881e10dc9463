#pragma once
// The target texts of the mail actions: the keyed e-mail text and the form-mail recipients text.
#include <string>

namespace console::scripts {

struct EmailTarget {
    std::string to, cc, bc, subject, body, moreDocs;
    int html = 0, useForm = 0; // check states: 0 clear, 1 checked, 2 dimmed
};

// "TO=..|CC=..|BC=..|SU=..|MS=..|HT=n|MD=..|UF=n", every part always, nothing escaped.
std::string BuildEmailTarget(const EmailTarget& target);

// Reads the parts whose first two characters are a key (capitals only), from the fourth character on,
// blanks trimmed; a later part of a key wins. An HT or UF value that is no check state throws
// std::invalid_argument; what was read before it is in *partial.
EmailTarget ReadEmailTarget(const std::string& text, EmailTarget* partial = nullptr);

// The recipients text without its trailing ";" and blanks.
std::string FormMailTarget(const std::string& toBox);

} // namespace console::scripts
