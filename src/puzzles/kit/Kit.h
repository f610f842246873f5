#pragma once
// The shared puzzle kit: what the puzzle classes have in common. Every
// puzzle is a Kite::CEventListener made by the catalogue for one screen's
// scene, holding a PuzzleHost& for everything it asks of the game.
//
//   Names.h       name tests ignoring case, fixed-name normalisation, exact
//                 indexed-name patterns, action names
//   Pieces.h      lookups (missing objects logged once, treated as hidden
//                 and invisible), hit tests, state tests, home test
//   Firing.h      firing actions, the solved latch, the firing guard and the
//                 wait for the first Update
//   Drawing.h     own draws with the invisible mark lifted, selection
//                 pulse, the 640 x 480 clip and its restore, additive scope
//   Turning.h     angle wrap into [0, 360), turning by dragging
//   Motion.h      glide of exchanged pieces
//   CluePicture.h clue pictures in DrawOverlay
//   Carrying.h    the shared pointer store, a piece in the hand
//   Sparks.h      the spark emitter, sparks and bursts
//   Grid.h        boards by column and row, back-to-front order
//   SavedKeys.h   "%s_%d" keys, saturating reads
//   Timing.h      hundredths to seconds, countdowns
//   SkipBodies.h  the shared CanSkip and Skip bodies
//   PuzzleLog.h   one log line per scene file and reason
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/CluePicture.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Firing.h"
#include "puzzles/kit/Grid.h"
#include "puzzles/kit/Motion.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/SavedKeys.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Sparks.h"
#include "puzzles/kit/Timing.h"
#include "puzzles/kit/Turning.h"
