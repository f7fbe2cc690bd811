#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTextEdit;

// The error box: the message as plain text (it may quote what the user typed, markup and all),
// the application title as caption, the stop icon and one OK button, which has the focus; Enter,
// Escape and the frame's close button close it. Ctrl+C copies the whole box as text, caption,
// message and button, between lines of dashes. A screen reader is told an alert: the box, its
// message as the alert's description and the icon by its name.
//
// The box holds its content in a layout of its own, laid out as Qt's message box lays out one
// icon, one message and one button: the icon at the top left, a gap, the message, and the button
// below; the message on one line up to half the screen's width (at most 500 pixels), wrapped at
// blanks beyond that, the box at least as wide as its caption.
//
// The box is a dialog of `owner`, the window that was active: the window manager places it with
// that window, stacks it above it and minimises the two together, and the box opens centred over
// it. Without an owner it stands alone at the centre of the screen. The placement room
// (ui/placement.h) gives the box its room on the screen and its place.
//
// It fits that room. A message too long for it, or with a word longer than a line, is shown whole
// in a scrollable, selectable text area in place of the label, wrapped at blanks and, inside a
// word longer than a line, anywhere. The stop icon and the gap between icon and text follow the
// screen's density (dpi / 96), as the box's font and the style's spacing do.
class TErrorBox : public QDialog
{
    Q_OBJECT
public:
    TErrorBox(const QString &caption, const QString &text, QWidget *owner = nullptr);

    // The message, as the box shows it.
    [[nodiscard]] const QString &Message() const { return message_; }
    // The box's one button.
    [[nodiscard]] QPushButton *OkButton() const;
    // The box's content as Ctrl+C puts it on the clipboard.
    [[nodiscard]] QString CopyText() const;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What follows the style and the density: the icon, the gap after it, how the message may be
    // selected, where the button stands.
    void ApplyStyle();
    // Sizes the box to its message and its room: the label where the message fits in it, else
    // the text area.
    void Fit();
    // The size of the box with the message in its label, and the label laid out at it.
    [[nodiscard]] QSize SizeForLabel();
    [[nodiscard]] int MinimumWidth();
    [[nodiscard]] bool LabelShowsAll() const;
    void ShowInTextArea(int width);
    void SizeTextArea(const QRect &room);

    QString message_;
    QGridLayout *grid_ = nullptr;
    QLabel *icon_ = nullptr;
    QSpacerItem *gap_ = nullptr;
    QLabel *label_ = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
    QTextEdit *text_area_ = nullptr;
    int text_area_width_ = 0; // the box's width for the text area, once it is shown
};
