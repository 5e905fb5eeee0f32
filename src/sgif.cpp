#include "sgif.h"
