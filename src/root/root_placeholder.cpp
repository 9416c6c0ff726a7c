// Keeps the root layer a library until the composition root lands.
