#pragma once
// A fresh open drawing for a test, answered by scripted picks; the drawing goes when
// the object does.

#include "exchange/cad/acad_commands.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/entities.h"
#include "platform/cad/pick_source.h"

#include <vector>

class OpenDrawing {
public:
    OpenDrawing()
    {
        app().shutDown();
        app().setVersion("15.0");
        app().setPickSource(&picks);
        app().newDrawing();
    }
    ~OpenDrawing()
    {
        app().setPickSource(nullptr);
        app().shutDown();
    }
    OpenDrawing(const OpenDrawing&) = delete;
    OpenDrawing& operator=(const OpenDrawing&) = delete;

    static cad::Application& app() { return cad::Application::instance(); }
    static cad::Drawing& drawing() { return *app().activeDocument(); }

    // The model space's entities of one kind, in drawing order.
    template <class T>
    static std::vector<const T*> entitiesOf(cad::EntityKind kind)
    {
        std::vector<const T*> found;
        for (const cad::Entity* e : drawing().modelSpace().entities())
            if (e->kind() == kind)
                found.push_back(static_cast<const T*>(e));
        return found;
    }

    cad::ScriptedPicks picks;
};
