// Typing into a time or date field after a click.
#include "ui/sectionclick.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>

SectionClick::SectionClick(QDateTimeEdit* edit)
    : QObject(edit)
    , edit(edit)
{
    // The field's text takes the clicks, the field itself only the arrows.
    if (QLineEdit* text = edit->findChild<QLineEdit*>())
        text->installEventFilter(this);
}

bool SectionClick::eventFilter(QObject* watched, QEvent* event)
{
    // A click leaves only a cursor, and a digit typed beside the full two of a section makes a
    // value the field refuses: whatever the user typed was lost without a sign. The section
    // the click went into is selected instead, so the digits replace it, as after Tab. A
    // stretch the user selected by dragging stays as it is.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* text = static_cast<QLineEdit*>(watched);
        if (!text->hasSelectedText() && edit->isEnabled() && !edit->isReadOnly())
            edit->setSelectedSection(edit->currentSection());
    }
    return QObject::eventFilter(watched, event);
}
