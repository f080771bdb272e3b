#pragma once
// A climbing engine set up as the climbing table uses it, and card lists
// written as text ("3 3 h10 K", see tests/cards/CardText.h).
#include "games/climb/rules/ClimbCardLogic.h"
#include "tests/cards/CardText.h"

#include <gtest/gtest.h>

class ClimbRules : public testing::Test {
protected:
    ClimbRules() { logic.SetupClimbing(); }

    PatternResults Analyse(const std::string& text)
    {
        const auto cards = cardtext::Cards(text);
        PatternResults results;
        logic.Analyse(cards.data(), static_cast<int>(cards.size()), results);
        return results;
    }
    PatternResult First(const std::string& text)
    {
        auto results = Analyse(text);
        return results.empty() ? PatternResult {} : results.front();
    }
    // The cards as the game holds them: 52 places, -1 padded.
    static std::vector<CardId> Hand(const std::string& text)
    {
        auto cards = cardtext::Cards(text);
        cards.resize(Climb::kHandPlaces, -1);
        return cards;
    }

    CClimbCardLogic logic;
};
