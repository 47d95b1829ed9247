/*
 * Holds the single shared SheetMailbox, built on the first call.
 */
#include "core/mailbox.h"

SheetMailbox& Mailbox()
{
    static SheetMailbox mailbox;
    return mailbox;
}
