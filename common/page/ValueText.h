#pragma once
// How one described value is taken from its text and written back as text: the rules that every
// description shares, the elements' and the headers' alike.
#include "common/page/Description.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace common::page {

// Takes the text into the value by the codec's rule. Throws where the rule refuses the text; the value
// then stays as it was.
void TakeValue(std::string& value, std::string_view text, Codec codec);
void TakeValue(float& value, std::string_view text, Codec codec);
void TakeValue(long long& value, std::string_view text, Codec codec);
void TakeValue(bool& value, std::string_view text, Codec codec);

// The text a value is written as.
std::string ValueText(const std::string& value);
std::string ValueText(float value);
std::string ValueText(long long value);
std::string ValueText(bool value);
// The text of a value without a copy: a text as it stands, a number or a truth written in place.
class ValueChars {
public:
    explicit ValueChars(const std::string& value) : text_(value) {}
    explicit ValueChars(float value);
    explicit ValueChars(long long value);
    explicit ValueChars(bool value) : text_(value ? "True" : "False") {}
    ValueChars(const ValueChars&) = delete;
    ValueChars& operator=(const ValueChars&) = delete;
    std::string_view Text() const { return text_; }

private:
    char digits_[32];
    std::string_view text_;
};

// Takes the text into the member of the values: false, with the reason in `why`, where the rule
// refuses it. A Name line holds no member and takes nothing.
template <class V>
bool TakeMember(V& values, const Member<V>& member, std::string_view text, Codec codec, std::string& why) {
    try {
        std::visit(
            [&](auto m) {
                if constexpr (!std::is_same_v<decltype(m), NameLine>)
                    TakeValue(Plain(values.*m), text, codec);
            },
            member);
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

// The text of the member of the values; a Name line's is `name`.
template <class V> std::string MemberText(const V& values, const Member<V>& member, std::string_view name) {
    return std::visit(
        [&](auto m) -> std::string {
            if constexpr (std::is_same_v<decltype(m), NameLine>)
                return std::string(name);
            else
                return ValueText(Plain(values.*m));
        },
        member);
}

} // namespace common::page
