#include "display/wayland/wayland_display.h"

#include "display/wayland/capture.h"
#include "display/wayland/connection.h"
#include "display/wayland/wayland_backend.h"

namespace platform::display {

bool WaylandOffersSaver() {
  std::string error;
  const std::unique_ptr<wayland::Connection> connection = wayland::Connection::Open(error);
  return connection && connection->layerShell() != nullptr;
}

std::unique_ptr<Display> OpenWaylandSaver(std::string& error) {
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
  const wayland::Output& first = *connection->outputs().front();
  if (first.scale != 1 || first.transform != WL_OUTPUT_TRANSFORM_NORMAL) {
    error = "the Wayland output is scaled (" + std::to_string(first.scale) +
            ") or turned (transform " + std::to_string(first.transform) +
            "); the saver draws only on outputs of scale 1 that are not turned";
    return nullptr;
  }
  std::optional<wayland::Picture> picture = wayland::CaptureOutput(*connection, first, error);
  if (!picture) return nullptr;
  return std::make_unique<wayland::WaylandBackend>(std::move(connection), std::move(*picture));
}

}  // namespace platform::display
