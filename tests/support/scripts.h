#pragma once
// Scripted touches (--input JSON lines, pixels of the 540 x 960 portrait screen) that several tests
// play through the game binary.
namespace testsupport {

// Tap to start the round; drag right, up past the gate, left, and up to the nearest iron deposit,
// and let go before it, facing it: from 8.8 s on the player mines it swing by swing.
inline constexpr const char* kWalkToTheNearestIron = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":370,"y":800}
{"t":4.35,"type":"move","x":270,"y":700}
{"t":7.6,"type":"move","x":170,"y":800}
{"t":8.5,"type":"move","x":270,"y":700}
{"t":8.8,"type":"up","x":270,"y":700}
)";

// Tap to start, then hold the joystick right and a little down: the player walks east out of the
// camp's zone into the closed zone by the farm.
inline constexpr const char* kWalkToTheFarmZone = R"({"t":2,"type":"down","x":270,"y":480}
{"t":2.1,"type":"up","x":270,"y":480}
{"t":3,"type":"down","x":270,"y":800}
{"t":3.05,"type":"move","x":370,"y":818}
{"t":7.2,"type":"up","x":370,"y":818}
)";

}  // namespace testsupport
