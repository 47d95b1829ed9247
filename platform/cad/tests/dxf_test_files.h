#pragma once
// For tests: drawings through files in a temporary folder.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/frame_renderer.h"
#include "testing/file_bytes.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <limits>
#include <QTest>

#include <string>
#include <vector>

namespace cad_testing {

// A DXF text of the entities alone, in an ENTITIES section.
inline std::string entitiesFile(const std::string& entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// Reads a DXF text as a file of that content.
inline bool loadText(const std::string& content, cad::Drawing& d, cad::dxf::LoadReport& report)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("given.dxf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content.data(), static_cast<qint64>(content.size()));
    file.close();
    return cad::dxf::loadDrawing(d, path.toStdString(), report);
}

// Saves a drawing; false with the reason for the user in error (when given) on failure.
inline bool saveFile(const cad::Drawing& d, const std::string& path, std::string* error,
                     const files::SaveOptions& options = {})
{
    const files::FileResult saved = cad::dxf::saveDrawing(d, path, options);
    if (!saved.ok && error)
        *error = saved.error.toStdString();
    return saved.ok;
}

// Saves a drawing and reads the file back into another; false when either failed.
inline bool saveAndLoad(const cad::Drawing& d, cad::Drawing& loaded, cad::dxf::LoadReport& report)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("saved.dxf").toStdString();
    return saveFile(d, path, &report.error) && cad::dxf::loadDrawing(loaded, path, report);
}

// The window's bounds without its time guard. Tests assert what the deterministic
// bounds give, which a slow or loaded machine cannot move; the guard has a test of its
// own.
inline cad::FrameBounds boundsWithoutTimeGuard(cad::FrameBounds bounds = {})
{
    bounds.time = std::chrono::minutes(10);
    return bounds;
}

// The colour of the view's pixel, or of one beside it (a line scaled by the shown
// frame may land a pixel off the point it passes).
inline bool colourNear(const QImage& image, const QPointF& at, QRgb rgb)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixel(p) == rgb)
                return true;
        }
    return false;
}

// What the view paints, as the window would, in an image of the view's size.
inline QImage paintedImage(cad::DrawingView& view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    view.render(painter);
    return image;
}

// Waits until the shown view has finished a frame of its current view and drawing;
// false when none came within a minute.
inline bool waitForFrame(cad::DrawingView& view)
{
    view.update();
    return QTest::qWaitFor([&] { return !view.frameOutstanding(); }, 60000);
}

inline QByteArray fileBytes(const QString& path) { return testing_support::readAll(path); }

// The hatches of the model space, in its order.
inline std::vector<const cad::Hatch*> hatchesOf(const cad::Drawing& d)
{
    std::vector<const cad::Hatch*> found;
    d.modelSpace().forEach([&](const cad::Entity& e) {
        if (e.kind() == cad::EntityKind::Hatch)
            found.push_back(static_cast<const cad::Hatch*>(&e));
    });
    return found;
}

}  // namespace cad_testing
