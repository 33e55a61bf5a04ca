# printing of the platform layer: sources added to plenzo_platform.
