#pragma once

#include <QMessageBox>

// The error box: the message as plain text (it may quote what the user typed, markup and
// all), the application title as caption, the stop icon and one OK button. Ctrl+C copies
// the whole box as text, caption, message and button, between lines of dashes.
class TErrorBox : public QMessageBox
{
    Q_OBJECT
public:
    TErrorBox(const QString &caption, const QString &text);

    // The box's content as Ctrl+C puts it on the clipboard.
    [[nodiscard]] QString CopyText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
