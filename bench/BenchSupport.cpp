// Shared by every benchmark program (nothing yet).
