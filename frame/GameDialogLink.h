#pragma once
// What the application object needs of the game's main dialog. The frame
// dialog implements it; tests answer it with a small fake.
#include <QString>
#include <cstdint>

class IGameDialog {
public:
    virtual ~IGameDialog() = default;

    // The own seat at the table, 255 when unknown.
    virtual std::uint8_t GetMySeat() const = 0;
    // Creates and shows the dialog's window (modeless, no parent).
    virtual void CreateDialogWindow() = 0;
    // True once the window exists.
    virtual bool HasWindow() const = 0;
    // Appends text and a line break to the chat output.
    virtual void AddChatLine(const QString& text) = 0;
};
