/*
 * Recases a sentence by splitting it at spaces, passing each word through FirstLetterCapital and
 * appending the results to a member string. The return value is a copy of that whole member, so a
 * second call gives back the first call's text followed by its own.
 */
#include "ui/UpperCaseSentence.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace spin {

namespace {

// Splits at every single space, keeping empty words between two spaces.
std::vector<std::string> splitAtSpaces(const std::string& s) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = s.find(' ', from);
        // "a  b" gives "a", "" and "b", and an empty input gives one empty word, so the list is
        // never empty.
        words.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return words;
}

} // namespace

void UpperCaseSentence::start() {
    Log::info(FirstLetterUpperCaseSentence("reach the end of an endless road and go spin the top"));
    finalString.clear();
}

std::string UpperCaseSentence::FirstLetterUpperCaseSentence(const std::string& wholeWord) {
    Sentence = wholeWord;
    const std::vector<std::string> words = splitAtSpaces(wholeWord);
    Log::info("size of " + Sentence + " is " + std::to_string(words.size()));
    for (const std::string& word : words) {
        updatedSentence = FirstLetterCapital(word);
        finalString += updatedSentence + " ";
    }
    return finalString;
}

std::string UpperCaseSentence::FirstLetterCapital(const std::string& name) {
    if (name.empty()) return name;
    std::string out = name;
    const char first = name[0];
    // "of" stays "of" while "to" becomes "To". The unsigned char casts matter because the cctype
    // functions are undefined for negative char values.
    if (name.size() == 2 && std::string_view("aeiou").find(first) != std::string_view::npos)
        out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(first)));
    else
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
    return out;
}

} // namespace spin
