#pragma once
// The fixture of a QtTest object that runs in the program's application object
// (support/application_main.h): before each test the application builds its main window afresh,
// which is then shown and active.

#include <QObject>

class QLineEdit;
class QPushButton;
class TApplication;
class TForm1;

namespace support
{

class TApplicationFixture : public QObject
{
    Q_OBJECT

public:
    TApplicationFixture();

protected:
    [[nodiscard]] QLineEdit *Display() const;
    // The key of Button1 ... Button5.
    [[nodiscard]] QPushButton *Button(int n) const;
    // A click through the window system, as a user's, so that a modal box blocks it. (QTest's
    // widget overloads deliver straight to the widget, past any modality.)
    void Click(QPushButton *button) const;

    TApplication *application_;
    TForm1 *form_ = nullptr;

protected slots:
    void init();
};

} // namespace support
