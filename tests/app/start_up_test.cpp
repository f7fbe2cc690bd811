// Start-up's exit status on the real application object (offscreen): a failure while the window
// is being built shows the box, standing alone, and ends with status 1; once the window has run,
// closing it ends with status 0.

#include "app/application.h"
#include "app/error_box.h"
#include "calc/errors.h"
#include "support/application_main.h"
#include "support/error_box_watch.h"
#include "ui/Unit1.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

// The application, whose window can be made to fail while it is built.
class TStartingApplication : public TApplication
{
public:
    using TApplication::TApplication;

    void CreateForm() override
    {
        if (fail_)
        {
            throw calc::EOutOfMemory();
        }
        TApplication::CreateForm();
    }

    bool fail_ = false;
};

} // namespace

class TStartUpTest : public QObject
{
    Q_OBJECT

private:
    TStartingApplication *application_ = static_cast<TStartingApplication *>(QCoreApplication::instance());

private slots:
    void aFailureWhileTheWindowIsBuiltEndsWithStatus1()
    {
        application_->fail_ = true;
        QString text;
        bool alone = false;
        int status = -1;
        support::WatchErrorBoxes([&] { status = application_->Execute(); },
                                 [&](TErrorBox &box)
                                 {
                                     text = box.Message();
                                     alone = box.parentWidget() == nullptr &&
                                             box.windowHandle()->transientParent() == nullptr;
                                     box.OkButton()->click();
                                 });
        QCOMPARE(status, 1);
        QCOMPARE(text, QString::fromStdString(calc::EOutOfMemory().Message()) + u'.');
        QVERIFY2(alone, "with no window active, the box stands alone");
        QVERIFY(Form1 == nullptr);
    }

    void closingTheWindowEndsWithStatus0()
    {
        application_->fail_ = false;
        QTimer closer;
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout,
                [&]
                {
                    if (Form1 != nullptr && Form1->isVisible())
                    {
                        Form1->close();
                    }
                });
        closer.start();
        QCOMPARE(application_->Execute(), 0);
    }
};

int main(int argc, char *argv[])
{
    return RunInApplication<TStartUpTest, TStartingApplication>(argc, argv);
}

#include "start_up_test.moc"
