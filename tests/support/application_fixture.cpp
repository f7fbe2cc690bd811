/*
 * Finds widgets by object name in form_, which init() sets, so init() must run first.
 */
#include "support/application_fixture.h"

#include "app/application.h"
#include "ui/Unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace support
{

// The cast is unchecked: a TApplication must exist before the fixture is constructed.
TApplicationFixture::TApplicationFixture()
    : application_(static_cast<TApplication *>(QCoreApplication::instance()))
{
}

QLineEdit *TApplicationFixture::Display() const
{
    return form_->findChild<QLineEdit *>(QStringLiteral("Edit1"));
}

QPushButton *TApplicationFixture::Button(int n) const
{
    return form_->findChild<QPushButton *>(QStringLiteral("Button%1").arg(n));
}

void TApplicationFixture::Click(QPushButton *button) const
{
    // The event goes to the window, so the button's centre is mapped to form_'s coordinates.
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(form_, button->rect().center()));
}

void TApplicationFixture::init()
{
    application_->CreateForm();
    // Fetched anew for each test, after CreateForm() has built the window.
    form_ = Form1;
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

} // namespace support
