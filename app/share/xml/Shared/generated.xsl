<?xml version="1.0" encoding="UTF-8"?>
<!-- A generator's composite document: its text lines, creatures and treasures in the order
     given by the generator, each as its stat block. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:include href="text.xsl"/>
	<xsl:include href="character-values.xsl"/>
	<xsl:include href="character-block.xsl"/>
	<xsl:include href="treasure-block.xsl"/>
	<xsl:output method="text" encoding="UTF-8"/>

	<xsl:template match="/">
		<xsl:apply-templates select="generated/*" mode="block"/>
	</xsl:template>

	<xsl:template match="string" mode="block">
		<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
		<xsl:if test="number">
			<xsl:text> (</xsl:text>
			<xsl:value-of select="number"/>
			<xsl:text>)</xsl:text>
		</xsl:if>
		<xsl:call-template name="break"/>
	</xsl:template>

	<xsl:template match="*" mode="block"/>
</xsl:stylesheet>
