#pragma once
// Text that comes into a single-line field from outside keeps its first line: what comes before
// the first line break (CR, LF or CRLF), as the single-line edit control of Windows pastes it.
// A line copied from a terminal or a spreadsheet ends in a line break, which QLineEdit would keep
// (and show as a blank): "0.5\n" pastes as "0.5", "1\r\n2" as "1", "\n5" as nothing.
//
// It covers the ways in which QLineEdit inserts such text: the paste keys (Ctrl+V, Shift+Insert,
// the Paste key; KDE's Ctrl+Shift+Insert, which pastes the selection), the context menu's Paste,
// the middle button's insertion of the X selection, and a drop. A text without a line break is
// left to the field, so that its paste stays one step of undo. Typed text is the field's own.

#include <QClipboard>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

class QLineEdit;

// The text before its first CR or LF; the whole text when it has none.
[[nodiscard]] QStringView FirstLine(QStringView text);

class TSingleLinePaste : public QObject
{
    Q_OBJECT
public:
    // Watches `field`, of which it becomes a child.
    explicit TSingleLinePaste(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The first line of the clipboard's (or the selection's) text when the text has a line break.
    [[nodiscard]] static std::optional<QString> CutAtLineBreak(QClipboard::Mode mode);
    // Inserts `line` in place of the selection, as the field pastes: an empty text replaces a
    // selection and otherwise does nothing.
    void Insert(const QString &line);
    // The context menu's Paste, which pastes the clipboard.
    void PasteClipboard();

    QLineEdit *field_;
};
