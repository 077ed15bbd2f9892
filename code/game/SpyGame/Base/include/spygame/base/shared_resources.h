// The resources every session of the game needs, whatever it plays: the pictures of the
// particles, the personages, the panel, the menus and the help, the particle definitions, the
// global sounds and (with the Music setting on) the music. Queued in this order on the hub's
// managers, under their groups, after the hub's queues are cleared.
#pragma once

class CResManager;

void QueueSharedResources(CResManager& hub, bool music);
