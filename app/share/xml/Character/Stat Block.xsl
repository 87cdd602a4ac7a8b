<?xml version="1.0" encoding="UTF-8"?>
<!-- The stat block of one creature: text with a few HTML tags, shown as rich text. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:include href="../Shared/text.xsl"/>
	<xsl:include href="../Shared/character-values.xsl"/>
	<xsl:include href="../Shared/character-block.xsl"/>
	<xsl:output method="text" encoding="UTF-8"/>

	<xsl:template match="/">
		<xsl:apply-templates select="character | monster" mode="block"/>
	</xsl:template>
</xsl:stylesheet>
