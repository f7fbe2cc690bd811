#include "SingleLinePaste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace
{

// The context menu's Paste, bound to the field's paste slot: by name up to Qt 6.4, by pointer
// since. Whichever binding there is goes, so that the action no longer pastes by itself.
bool UnbindFieldsPaste(QAction *action, QLineEdit *field)
{
    return QObject::disconnect(action, &QAction::triggered, field, &QLineEdit::paste) ||
           QObject::disconnect(action, SIGNAL(triggered()), field, SLOT(paste()));
}

} // namespace

QStringView FirstLine(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'\n' || text[i] == u'\r')
        {
            return text.first(i);
        }
    }
    return text;
}

TSingleLinePaste::TSingleLinePaste(QLineEdit *field) : QObject(field), field_(field)
{
    field_->installEventFilter(this);
}

std::optional<QString> TSingleLinePaste::CutAtLineBreak(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QStringView line = FirstLine(text);
    if (line.size() == text.size())
    {
        return std::nullopt;
    }
    return line.toString();
}

void TSingleLinePaste::Insert(const QString &line)
{
    if (!line.isEmpty() || field_->hasSelectedText())
    {
        field_->insert(line);
    }
}

void TSingleLinePaste::PasteClipboard()
{
    if (const std::optional<QString> line = CutAtLineBreak(QClipboard::Clipboard))
    {
        Insert(*line);
    }
    else
    {
        field_->paste();
    }
}

bool TSingleLinePaste::eventFilter(QObject *watched, QEvent *event)
{
    // The field is watched to its end: as its QWidget part is destroyed, it loses the focus and
    // is no QLineEdit any more. Only the events that bring text in ask it anything.
    const QEvent::Type type = event->type();
    const bool bringsText = type == QEvent::KeyPress || type == QEvent::MouseButtonRelease ||
                            type == QEvent::Drop || type == QEvent::ContextMenu;
    if (!bringsText || watched != field_ || field_->isReadOnly())
    {
        return false;
    }
    switch (type)
    {
    case QEvent::KeyPress:
    {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste))
        {
            return false;
        }
        // A paste key of KDE's scheme alone, which pastes the selection there (as QLineEdit has it).
        const bool selection =
            key->key() == Qt::Key_Insert && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        const std::optional<QString> line =
            CutAtLineBreak(selection ? QClipboard::Selection : QClipboard::Clipboard);
        if (line)
        {
            Insert(*line);
        }
        return line.has_value();
    }
    case QEvent::MouseButtonRelease:
    {
        // The middle button inserts the X selection at the place that its press gave the caret.
        if (static_cast<const QMouseEvent *>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
        {
            return false;
        }
        const std::optional<QString> line = CutAtLineBreak(QClipboard::Selection);
        if (line)
        {
            field_->deselect();
            Insert(*line);
        }
        return line.has_value();
    }
    case QEvent::Drop:
    {
        // The field drops the first line alone, with everything else of the drop as it was.
        auto *drop = static_cast<QDropEvent *>(event);
        const QString text = drop->mimeData()->text();
        const QStringView line = FirstLine(text);
        if (line.size() == text.size())
        {
            return false;
        }
        QMimeData first;
        first.setText(line.toString());
        QDropEvent shortened(drop->position(), drop->possibleActions(), &first, drop->buttons(),
                             drop->modifiers());
        shortened.setDropAction(drop->dropAction());
        shortened.setAccepted(drop->isAccepted());
        QCoreApplication::sendEvent(field_, &shortened);
        drop->setDropAction(shortened.dropAction());
        drop->setAccepted(shortened.isAccepted());
        return true;
    }
    case QEvent::ContextMenu:
    {
        // The field's own menu, as QLineEdit shows it, its Paste bound here.
        QMenu *menu = field_->createStandardContextMenu();
        for (QAction *action : menu->actions())
        {
            if (UnbindFieldsPaste(action, field_))
            {
                connect(action, &QAction::triggered, this, &TSingleLinePaste::PasteClipboard);
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<const QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    default:
        return false;
    }
}
