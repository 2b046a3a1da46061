#pragma once
// The notification canvas of the whole game and the cameras that draw it.
// buildNotificationCanvas() makes the holder that survives scene loads: the
// roster list, the unlock tracker, the canvas with the sliding banner and the
// unlock alert. Every scene builds it (a second copy removes itself) and a
// camera of its own for it.
namespace spin {

class GameObject;

// The kept holder (LaunchNotification, NotificationHandler, PlayerList, canvas);
// the living one when an earlier scene made it.
GameObject* buildNotificationCanvas();
// A camera on `layer` ("Notification" or "FirstScene") looking at the screen
// plane and drawing only the notification layer over what is already drawn.
GameObject* buildNotificationCamera(int layer);

namespace notificationButtons {
constexpr const char* USE = "UseSpinnerButton";   // the alert: take the new top
constexpr const char* CLOSE = "CloseAlertButton"; // the alert: later
} // namespace notificationButtons

} // namespace spin
