#pragma once
// The calculator's display, Edit1: a single-line field that is both the entry and the display,
// and that differs from QLineEdit where the single-line edit control of Windows does.
//
// - Text that comes into it from outside keeps its first line: what comes before the first line
//   break (CR, LF or CRLF). A line copied from a terminal or a spreadsheet ends in a line break,
//   which QLineEdit would keep (and show as a blank): "0.5\n" pastes as "0.5", "1\r\n2" as "1",
//   "\n5" as nothing. So do the paste keys (Ctrl+V, Shift+Insert, the Paste key; KDE's
//   Ctrl+Shift+Insert, which pastes the selection), the context menu's Paste, the middle
//   button's insertion of the X selection and a drop. A text without a line break is pasted by
//   QLineEdit itself, so that its paste stays one step of undo. Typed text, the input method's
//   included, is QLineEdit's own.
// - Up moves the caret as Left does and Down as Right, with the same modifiers. QLineEdit leaves
//   them to its parent, the window's scroll area, which would scroll the window.
// - A text that the calculator puts there (Display) is shown from its start.

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <optional>

class QMenu;

class TDisplayEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDisplayEdit(QWidget *parent = nullptr);

    // Shows `text` from its start, sign and leading digits first, as the edit control of Windows
    // shows a text that its program sets; setText leaves the caret, and with it the view, at the
    // end. What the user types or pastes scrolls as QLineEdit does.
    void Display(const QString &text);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The first line of the clipboard's (or the selection's) text when the text has a line
    // break; nothing when it has none, which QLineEdit pastes as it is.
    [[nodiscard]] static std::optional<QString> CutAtLineBreak(QClipboard::Mode mode);
    // Inserts `line` in place of the selection, as QLineEdit pastes: an empty text replaces a
    // selection and otherwise does nothing.
    void InsertLine(const QString &line);
    // The context menu's Paste, which pastes the clipboard.
    void PasteClipboard();
    // Puts a Paste of the field's own in the place of QLineEdit's in `menu`, its standard menu.
    void TakeOverPaste(QMenu *menu);
};
