#pragma once
// The framework's messages in one table: for each id and direction, the
// record its body carries and the rule its body size follows. Every size check
// of a framework body and every list of framework ids reads this table; a
// game's rules bring a table of the same type for the game's own messages.
//
// A rule says what the size alone can tell. Where the size depends on a count
// or a length inside the body, the rule gives the minimum and the record's
// decoder checks the rest: the user lists (560036: a 4-byte head and n x 44
// bytes; 560037 and 560038: n x 44; 560045: n x 208) take as many whole
// entries as the length holds and ignore a remainder; the chat line checks its
// text length against the body; the speech record and the system notice read
// their text up to its zero; the user details walk their tagged texts.
#include <cstddef>
#include <cstdint>
#include <span>

namespace Wire {

enum class BodyRule : std::uint8_t { Exact, AtLeast, AtMost, Range, Any };

// The way a message travels. One id may carry another body each way: 560034
// is the ready request from the client and the game start from the server.
enum class Flow : std::uint8_t { ToClient = 1, ToServer = 2, Both = 3 };

// Reads a body as the message's record; false when the record refuses it.
using BodyDecoder = bool (*)(const void* body, std::size_t length);

struct MessageEntry {
    std::uint32_t id;
    const char* name; // record name, for log lines
    BodyRule rule;
    std::uint32_t size; // Exact: the size; AtLeast/Range: the minimum; AtMost: the maximum
    std::uint32_t maxSize; // Range: the maximum (0 otherwise)
    // The client's frame handles the id itself on the TCP road; no game sees
    // it there.
    bool frameworkTcp;
    // The client's frame handles the id itself when the lobby relays it; the
    // game then sees it as well.
    bool frameworkLobby = false;
    Flow flow = Flow::Both;
    // A body that is a list: the size of one item behind the minimum.
    std::uint32_t itemSize = 0;
    BodyDecoder decode = nullptr;
};

bool BodyFits(const MessageEntry& entry, std::size_t length);

// A table of message entries, searched in order.
class CMessageTable {
public:
    constexpr explicit CMessageTable(std::span<const MessageEntry> entries)
        : m_entries(entries)
    {
    }

    constexpr std::span<const MessageEntry> Entries() const { return m_entries; }
    // The entry of an id travelling `toward`; nullptr when the table does not
    // know the id in that direction.
    const MessageEntry* Find(std::uint32_t id, Flow toward) const;
    // True when the body fits the id's rule, or when the table does not know
    // the id.
    bool BodyFits(std::uint32_t id, std::size_t length, Flow toward) const;
    // BodyFits, and a log line naming `who`, the message and its size when the
    // body does not fit.
    bool Accept(std::uint32_t id, std::size_t length, Flow toward, const char* who) const;

private:
    std::span<const MessageEntry> m_entries;
};

const CMessageTable& FrameworkTable();
std::span<const MessageEntry> FrameworkMessages();

// Lookups as the client receives: nullptr for an id that is not a framework
// id (a game's).
const MessageEntry* FindMessage(std::uint32_t id);
bool BodyFits(std::uint32_t id, std::size_t length); // true for ids the table does not know

// The same for either direction (the game server reads Flow::ToServer).
const MessageEntry* FindMessage(std::uint32_t id, Flow toward);
bool BodyFits(std::uint32_t id, std::size_t length, Flow toward);

} // namespace Wire
