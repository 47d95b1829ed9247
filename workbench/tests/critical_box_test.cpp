#include "workbench/critical_box.h"
#include "testing/scoped_critical_box.h"

#include <gtest/gtest.h>

TEST(CriticalBox, ScriptedBoxesRecordAndRestoreTheOneBefore)
{
    CriticalBoxHandler box;
    ScopedCriticalBox outer(box);
    {
        ScopedCriticalBox inner(box);
        Show_Critical(box, nullptr, "Σφάλμα - Εισαγωγή σημείων", "Το σημείο Σ12 δεν είναι έγκυρο");
        ASSERT_EQ(inner.requests().size(), 1u);
        EXPECT_EQ(inner.requests()[0], (CriticalBoxRequest{"Σφάλμα - Εισαγωγή σημείων", "Το σημείο Σ12 δεν είναι έγκυρο"}));
    }
    Show_Critical(box, nullptr, "ΣΦΑΛΜΑ", "κείμενο");
    Show_Information(box, nullptr, "Τίτλος", "Λάθος τιμές");
    ASSERT_EQ(outer.requests().size(), 2u);
    EXPECT_EQ(outer.requests()[0].title, "ΣΦΑΛΜΑ");
    EXPECT_EQ(outer.requests()[0].icon, PlatformBoxIcon::Critical);
    EXPECT_EQ(outer.requests()[1], (CriticalBoxRequest{"Τίτλος", "Λάθος τιμές", PlatformBoxIcon::Information}));
}
