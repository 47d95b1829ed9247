/*
 * Checks that recorders of message boxes nest: the innermost ScopedCriticalBox on a sink receives
 * the boxes shown through it, and once it leaves scope the one before it receives them again.
 */
#include "core/messages.h"
#include "testing/scoped_critical_box.h"

#include <gtest/gtest.h>

TEST(CriticalBox, ScriptedBoxesRecordAndRestoreTheOneBefore)
{
    messages::MessageSink box;
    ScopedCriticalBox outer(box);
    {
        ScopedCriticalBox inner(box);
        box.Show_Critical("Σφάλμα - Εισαγωγή σημείων", "Το σημείο Σ12 δεν είναι έγκυρο");
        ASSERT_EQ(inner.requests().size(), 1u);
        EXPECT_EQ(inner.requests()[0],
                  (messages::CriticalBoxRequest{"Σφάλμα - Εισαγωγή σημείων", "Το σημείο Σ12 δεν είναι έγκυρο"}));
    }
    box.Show_Critical("ΣΦΑΛΜΑ", "κείμενο");
    box.Show_Information("Τίτλος", "Λάθος τιμές");
    // Two requests and not three: the box shown inside the braces went to the inner recorder
    // alone.
    ASSERT_EQ(outer.requests().size(), 2u);
    EXPECT_EQ(outer.requests()[0].title, "ΣΦΑΛΜΑ");
    EXPECT_EQ(outer.requests()[0].icon, messages::PlatformBoxIcon::Critical);
    EXPECT_EQ(outer.requests()[1],
              (messages::CriticalBoxRequest{"Τίτλος", "Λάθος τιμές", messages::PlatformBoxIcon::Information}));
}
