/*
 * Finds out whether a Wayland compositor can carry the saver, and opens the backend on it.
 * OpenWaylandSaver goes from the connection to the needed globals, the output, a size probe and
 * the output's picture, and hands the results to WaylandBackend. A step that fails returns
 * nullptr, which also drops the connection. The two queries each open a connection of their own
 * and let it go on return.
 */
#include "display/wayland/wayland_display.h"

#include "display/wayland/capture.h"
#include "display/wayland/connection.h"
#include "display/wayland/output_fit.h"
#include "display/wayland/output_surface.h"
#include "display/wayland/wayland_backend.h"

namespace platform::display {
namespace {

// Whether the screen, the output's pixels, fits the output: a surface that shows nothing tells
// what size the compositor gives surfaces on it, which a fractional scale makes other than the
// output's pixels divided by its whole scale.
std::optional<std::string> UnfitOutput(wayland::Connection& connection,
                                       const wayland::Output& output) {
  // A turned output is judged without a probe surface; the 0 x 0 stands for a size that was never
  // asked for.
  if (output.transform != WL_OUTPUT_TRANSFORM_NORMAL) {
    return wayland::UnfitOutput(output.transform, output.scale, 0, 0, output.width, output.height);
  }
  // Local to this function, so the probe is destroyed before OpenWaylandSaver captures the output.
  wayland::OutputSurface probe(connection, output, wayland::OutputSurface::Keyboard::NotYet);
  // The compositor answers the surface's first commit with its size.
  if (!connection.Roundtrip()) return "the Wayland compositor closed the connection";
  if (!probe.configured()) return "the Wayland compositor gave no size to a surface on its output";
  return wayland::UnfitOutput(output.transform, probe.scale(), probe.width(), probe.height(),
                              output.width, output.height);
}

// The output that shows the screen: the first, or the one at the monitor's area.
const wayland::Output* ScreenOutput(const wayland::Connection& connection,
                                    const std::optional<MonitorShare>& monitor) {
  for (const auto& output : connection.outputs()) {
    // The area has to match exactly: an output that has moved or changed size since the share was
    // made is not found, and the result is nullptr.
    if (!monitor || output->Area() == monitor->area) return output.get();
  }
  return nullptr;
}

}  // namespace

std::vector<Rect> WaylandSaverOutputs() {
  std::string error;
  const std::unique_ptr<wayland::Connection> connection = wayland::Connection::Open(error);
  // No connection and a single output look the same to the caller: an empty list.
  if (!connection || connection->outputs().size() < 2) return {};
  std::vector<Rect> areas;
  for (const auto& output : connection->outputs()) areas.push_back(output->Area());
  return areas;
}

bool WaylandOffersSaver() {
  std::string error;
  const std::unique_ptr<wayland::Connection> connection = wayland::Connection::Open(error);
  // The reason for a failed connection stays in the local string; the caller learns only yes or
  // no.
  return connection && connection->layerShell() != nullptr;
}

std::unique_ptr<Display> OpenWaylandSaver(const OpenRequest& request, std::string& error) {
  std::unique_ptr<wayland::Connection> connection = wayland::Connection::Open(error);
  if (!connection) return nullptr;
  if (connection->layerShell() == nullptr) {
    error =
        "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1) to show the saver on";
    return nullptr;
  }
  if (connection->screencopy() == nullptr) {
    error =
        "the Wayland compositor offers no screen copy (zwlr_screencopy_manager_v1) to read the "
        "screen's picture with";
    return nullptr;
  }
  if (connection->compositor() == nullptr || connection->shm() == nullptr ||
      connection->seat() == nullptr) {
    error = "the Wayland compositor offers no surfaces, shared memory or seat";
    return nullptr;
  }
  if (connection->outputs().empty()) {
    error = "the Wayland compositor has no output";
    return nullptr;
  }
  const wayland::Output* screen = ScreenOutput(*connection, request.monitor);
  if (screen == nullptr) {
    error = "the Wayland compositor has no longer an output where the saver was to show";
    return nullptr;
  }
  if (std::optional<std::string> unfit = UnfitOutput(*connection, *screen)) {
    error = *unfit;
    return nullptr;
  }
  // Read before the backend exists, so none of the saver's own surfaces are in the picture.
  std::optional<wayland::Picture> picture = wayland::CaptureOutput(*connection, *screen, error);
  if (!picture) return nullptr;
  // The screen belongs to the connection. Moving the unique_ptr leaves the Connection object where
  // it is, so the reference stays valid for as long as the backend holds it.
  return std::make_unique<wayland::WaylandBackend>(std::move(connection), *screen,
                                                   std::move(*picture), request);
}

}  // namespace platform::display
