// GIF image module: reading, animated reading and writing of GIF files.
#pragma once
