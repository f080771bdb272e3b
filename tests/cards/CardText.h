#pragma once

// Writes card lists as text in tests: "3 3 10 J A 2 SJ BJ", a face optionally
// prefixed by its suit (d, c, h, s). Faces without a suit take the first
// suit (then deck) not yet used in the same list.

#include "cards/CardLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Kinds print as their numbers in test messages.
inline std::ostream& operator<<(std::ostream& out, PatternKind kind)
{
    return out << static_cast<int>(kind);
}

namespace cardtext {

inline int RankStep(const std::string& face)
{
    static const char* const kFaces[] = { "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2" };
    for (int k = 0; k < 13; ++k) {
        if (face == kFaces[k])
            return k;
    }
    throw std::invalid_argument("bad face " + face);
}

inline std::vector<CardId> Cards(const std::string& text)
{
    std::vector<CardId> out;
    std::set<int> used;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "SJ" || token == "BJ") {
            int id = token == "SJ" ? 52 : 53;
            while (used.count(id))
                id += 100;
            used.insert(id);
            out.push_back(static_cast<CardId>(id));
            continue;
        }
        int suit = -1;
        const std::string suits = "dchs";
        if (suits.find(token[0]) != std::string::npos) {
            suit = static_cast<int>(suits.find(token[0]));
            token = token.substr(1);
        }
        const int k = RankStep(token);
        int id = -1;
        for (int deck = 0; deck < 5 && id < 0; ++deck) {
            for (int s = 0; s < 4; ++s) {
                if (suit >= 0 && s != suit)
                    continue;
                const int candidate = deck * 100 + s * 13 + k;
                if (!used.count(candidate)) {
                    id = candidate;
                    break;
                }
            }
        }
        used.insert(id);
        out.push_back(static_cast<CardId>(id));
    }
    return out;
}

// The faces of the cards other than -1, ascending by score, as text.
inline std::string Faces(CCardLogic& logic, const CardId* cards, int count)
{
    std::vector<CardId> list;
    for (int i = 0; i < count; ++i) {
        if (cards[i] != -1)
            list.push_back(cards[i]);
    }
    std::stable_sort(
        list.begin(), list.end(), [&](CardId a, CardId b) { return logic.ScoreOf(a) < logic.ScoreOf(b); });
    std::string text;
    for (CardId c : list) {
        if (!text.empty())
            text += ' ';
        const int face = logic.FaceOf(c);
        text += face == 15 ? "SJ" : face == 16 ? "BJ" : FaceName(face);
    }
    return text;
}

inline std::string Faces(CCardLogic& logic, const CardPlaces& cards)
{
    return Faces(logic, cards.data(), static_cast<int>(cards.size()));
}

} // namespace cardtext

// A fresh engine set up as the landlord table uses it.
class LandlordRules : public testing::Test {
protected:
    LandlordRules() { logic.Setup(3, 1, 3, 54); }

    std::vector<PatternResult> Analyse(const std::string& text)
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

    CCardLogic logic;
};
