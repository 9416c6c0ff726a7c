// Keeps the world layer a library until its first unit lands.
