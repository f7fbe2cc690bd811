#include "app/ErrorBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

TErrorBox::TErrorBox(const QString &caption, const QString &text)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok)
{
    // Qt::AutoText would take "'<b>1</b>' は…" for rich text.
    setTextFormat(Qt::PlainText);
}

QString TErrorBox::CopyText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule + QStringLiteral("OK   \n") + rule;
}

void TErrorBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
    {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}
