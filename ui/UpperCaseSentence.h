#pragma once
// Title case for names and sentences: every word gets a capital first letter,
// except two-letter words that begin with a vowel ("of", "an").
#include <string>

#include "platform/core/Component.h"

namespace spin {

class UpperCaseSentence : public Component {
public:
    std::string Sentence;
    std::string updatedSentence;
    std::string finalString; // grows with every call, cleared only after the start sample

    void start() override;

    // Converts each space-separated word and appends it, with one space, to finalString.
    std::string FirstLetterUpperCaseSentence(const std::string& wholeWord);
    static std::string FirstLetterCapital(const std::string& name);
};

} // namespace spin
