#pragma once

// Internal to the card rules engine: the lightweight pattern of the counting
// recogniser.

#include "cards/CardKeyText.h"
#include "cards/CardLogic.h"

#include <string_view>

struct CCardLogic::QuickPattern {
    PatternKind kind = PatternKind::None;
    bool sortedCards = false;
    cardkey::KeyBuffer key;

    std::string_view Key() const { return { key.data(), key.size() }; }
};

// The comparison of a play's kind and key with the last play.
int CompareKindKey(PatternKind kind, std::string_view key, PatternKind lastKind, std::string_view lastKey);
