#include "effects/EventListener.h"
