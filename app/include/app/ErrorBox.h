#pragma once

#include <QMessageBox>

class QTextEdit;

// The error box: the message as plain text (it may quote what the user typed, markup and
// all), the application title as caption, the stop icon and one OK button, which has the
// focus. Ctrl+C copies the whole box as text, caption, message and button, between lines of
// dashes.
//
// The box is a dialog of `owner`, the window that was active: the window manager places it
// with that window, stacks it above it and minimises the two together. Without an owner it
// stands alone at the centre of the screen.
//
// It fits the available geometry of its screen, with a margin. A message too long for that is
// shown whole in a scrollable, selectable text area in place of the label, wrapped at blanks
// and, inside a word longer than a line, anywhere. The stop icon and the gap between icon and
// text follow the screen's density (dpi / 96), as the box's font and the style's spacing do.
class TErrorBox : public QMessageBox
{
    Q_OBJECT
public:
    TErrorBox(const QString &caption, const QString &text, QWidget *owner = nullptr);

    // The box's content as Ctrl+C puts it on the clipboard.
    [[nodiscard]] QString CopyText() const;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The density of the screen that the box opens on, and that screen's room for the box:
    // its available geometry less the margin (and, for `Outer`, the window frame).
    [[nodiscard]] int Dpi() const;
    [[nodiscard]] QRect Room(bool outer) const;
    [[nodiscard]] QMargins FrameMargins() const;

    void ScaleToDensity();
    // After QMessageBox has sized the box to its label: keeps that where it fits and shows all of
    // the message, else shows the message in the text area, sized to the room.
    void FitToScreen();
    [[nodiscard]] bool LabelShowsAll() const;
    void ShowInTextArea();
    void PutTextAreaInLabelsPlace();
    // Puts the frame over the middle of the owner (or of the screen), within the room.
    void Place();

    QTextEdit *text_area_ = nullptr;
};
