#pragma once
// A fresh open drawing for a test, answered by scripted picks; the drawing goes when
// the object does.

#include "exchange/cad/acad_commands.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/entities.h"
#include "platform/cad/pick_source.h"
#include "platform/recovery/recovery_service.h"
#include "testing/scripted_picks.h"

#include <memory>
#include <vector>

// The model space's entities of one kind, in drawing order.
template <class T>
std::vector<const T*> entitiesOf(cad::Drawing& drawing, cad::EntityKind kind)
{
    std::vector<const T*> found;
    for (const cad::Entity* e : drawing.modelSpace().entities())
        if (e->kind() == kind)
            found.push_back(static_cast<const T*>(e));
    return found;
}

class OpenDrawing {
public:
    // In a drawing application of its own.
    OpenDrawing() : own_(std::make_unique<cad::Application>(ownRecovery_)), app_(*own_) { open(); }
    // In an application that outlives the object (a workbench's).
    explicit OpenDrawing(cad::Application& app) : app_(app) { open(); }
    ~OpenDrawing()
    {
        app_.setPickSource(nullptr);
        app_.shutDown();
    }
    OpenDrawing(const OpenDrawing&) = delete;
    OpenDrawing& operator=(const OpenDrawing&) = delete;

    cad::Application& app() { return app_; }
    cad::Drawing& drawing() { return *app_.activeDocument(); }

    // The model space's entities of one kind, in drawing order.
    template <class T>
    std::vector<const T*> entitiesOf(cad::EntityKind kind)
    {
        return ::entitiesOf<T>(drawing(), kind);
    }

    cad::ScriptedPicks picks;

private:
    void open()
    {
        app_.shutDown();
        app_.setVersion("15.0");
        app_.setPickSource(&picks);
        app_.newDrawing();
    }

    recovery::Service ownRecovery_;
    std::unique_ptr<cad::Application> own_;
    cad::Application& app_;
};
