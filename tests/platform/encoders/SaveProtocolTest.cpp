#include "EncoderTestSupport.h"
